// The section lists at the opening of a database: the first opening imports every list, a
// later one only finds that each list is there. Targets: first under 2 s, later under 50 ms.
//
// The files: every section file shipped beside this program (data/); a loader whose file is
// not shipped gets a generated file of a realistic size (a few hundred rows, a few thousand
// for the large lists: counties, districts, islands), so the figure stays meaningful while
// the shipped lists grow.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>

#include "contests/contest_factory.h"
#include "logdb/database.h"
#include "logdb/globals.h"
#include "logdb/section_lists.h"
#include "logdb/template_database.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"

namespace {

int GeneratedRows(const QByteArray& file) {
    static const QSet<QByteArray> large = {"QSOPARTY.sec", "RDAC.sec", "DOK.SEC", "IOTA.sec", "StatesAndProvinces.sec"};
    return large.contains(file) ? 3000 : 300;
}

struct Folder {
    QTemporaryDir dir;
    QString templatePath;
    int shipped = 0, generated = 0;
    Folder() {
        qputenv("TOVO_LOGGER_HOME", dir.path().toUtf8());
        QDir::setCurrent(dir.path());
        Platform::MsgBoxRecorder::SetRecording(true);
        const QString shippedFolder = Platform::ShippedDataFolder();
        QSet<QString> done;
        for (const auto& step : DBInterface::SectionListSteps()) {
            if (!*step.file || done.contains(step.file)) continue;
            done.insert(step.file);
            const QString target = Platform::DataPath(step.file);
            if (QFile::copy(shippedFolder + "/" + step.file, target)) {
                ++shipped;
                continue;
            }
            QByteArray text = "TYPE=" + QByteArray(*step.type ? step.type : step.checkType) + " SUBTYPE=" +
                              step.checkGroup + "\r\n' generated\r\n";
            for (const auto& other : DBInterface::SectionListSteps())
                if (QByteArray(other.file) == step.file) text += QByteArray(other.checkAbbreviation) + "\r\n";
            for (int i = 0; i < GeneratedRows(step.file); ++i)
                text += "X" + QByteArray::number(i) + " some words " + "KEY" + QByteArray::number(i % 97) + "\r\n";
            QFile f(target);
            f.open(QIODevice::WriteOnly);
            f.write(text);
            ++generated;
        }
        if (!QFile::copy(shippedFolder + "/ARRL Sections.txt", Platform::DataPath("ARRL Sections.txt"))) {
            QFile f(Platform::DataPath("ARRL Sections.txt"));
            f.open(QIODevice::WriteOnly);
            f.write("TYPE=SECTION\r\nGTA\r\nCT CONNECTICUT\r\nEMA EASTERN MASSACHUSETTS\r\n");
        }
        templatePath = dir.path() + "/template.db";
        DBInterface::CreateTemplateDatabase(templatePath);
        std::fprintf(stderr, "section files: %d shipped, %d generated\n", shipped, generated);
    }
    // A new database from the template, open as the log database.
    void FreshDatabase() {
        DBInterface::CloseLogDatabaseHandles();
        const QString path = dir.path() + "/ham.db";
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path + suffix);
        QFile::copy(templatePath, path);
        DBInterface::gDatabaseName = path;
        DBInterface::gLogDatabase = DBInterface::Database::Open(path);
        DBInterface::gLogDatabaseRef = DBInterface::gLogDatabase;
    }
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

void LoadLists() {
    SetupContests::LoadSectionLists();
    DBInterface::LoadARRLSectionsFile();
}

void FirstOpening(benchmark::State& state) {
    Folder& folder = TheFolder();
    for (auto _ : state) {
        state.PauseTiming();
        folder.FreshDatabase();
        state.ResumeTiming();
        LoadLists();
    }
    state.counters["rows"] = DBInterface::gLogDatabase->Scalar("select count(*) from Lookup").toDouble();
    for (const auto& step : SetupContests::LastSectionLoadReport())
        if (step.result != SetupContests::SectionLoadResult::Loaded) state.SkipWithError("a list did not load");
}
BENCHMARK(FirstOpening)->Unit(benchmark::kMillisecond)->Iterations(5);

void LaterOpening(benchmark::State& state) {
    Folder& folder = TheFolder();
    folder.FreshDatabase();
    LoadLists();
    const qint64 changes = DBInterface::gLogDatabase->TotalChanges();
    for (auto _ : state) LoadLists();
    if (DBInterface::gLogDatabase->TotalChanges() != changes) state.SkipWithError("a later opening changed a list");
}
BENCHMARK(LaterOpening)->Unit(benchmark::kMillisecond);

}  // namespace
