// Rulesmith on a large contest file: opening it (placement, list, fields) and one "Set Value",
// which writes the key and the date stamp and fills the list again. Target: a 5 MB file opens
// in under 2 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "contest-file-editor/rulesmith_window.h"
#include "platform/msg_box.h"

namespace {

QString gPath;

// About 5 MB: 500 sections of 300 keys, every line listed.
void WriteLargeFile(const QString& path) {
    QByteArray text;
    text.reserve(5'400'000);
    for (int s = 0; s < 500; ++s) {
        text += "[Section" + QByteArray::number(1000 + s) + "]\n";
        for (int k = 0; k < 300; ++k)
            text += "Key" + QByteArray::number(100 + k) + "=value of key " + QByteArray::number(k) + " in section " +
                    QByteArray::number(s) + "\n";
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
}

void OpenLargeFile(benchmark::State& state) {
    int lines = 0;
    for (auto _ : state) {
        auto window = std::make_unique<Rulesmith>("\"" + gPath + "\"");
        state.PauseTiming();
        lines = window->lstIni->count();
        window.reset();
        Platform::MsgBoxRecorder::Clear();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(gPath).size());
    state.counters["lines"] = lines;
}
BENCHMARK(OpenLargeFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void SetValueInLargeFile(benchmark::State& state) {
    Rulesmith window("\"" + gPath + "\"");
    window.txtInfo[1]->setText("Section1250");
    window.txtInfo[2]->setText("Key200");
    int n = 0;
    for (auto _ : state) {
        window.txtInfo[3]->setText("changed " + QString::number(++n));
        QTest::mouseClick(window.cmdSetValue, Qt::LeftButton);
    }
    Platform::MsgBoxRecorder::Clear();
}
BENCHMARK(SetValueInLargeFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TOVO_TESTING", "1");  // message boxes are recorded, never shown
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("TOVO_LOGGER_HOME", dir.path().toUtf8());
    QDir::setCurrent(dir.path());
    gPath = dir.filePath("Large Contest.udc");
    WriteLargeFile(gPath);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
