#pragma once
// The program started for a benchmark as an operator starts it: an empty data folder, the
// first entry window loaded, a CQ WW CW log on 14025 kHz CW, the shipped country file read.
// The caller fills what its measurements need, then the benchmarks run and the program ends.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/program_services.h"
#include "app/program_startup.h"
#include "station/station.h"
#include "entry/entry_window.h"
#include "logdb/country_file.h"
#include "logdb/globals.h"
#include "platform/data_folder.h"
#include "platform/msg_box.h"
#include "radio/radio_interface.h"

namespace BenchSupport {

template <class Prepare>
int RunOnStartedProgram(int argc, char** argv, Prepare&& prepare) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TOVO_TESTING", "1");  // message boxes are recorded, never shown
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("TOVO_LOGGER_HOME", dir.path().toUtf8());
    QDir::setCurrent(dir.path());
    Platform::MsgBoxRecorder::SetRecording(true);
    // The operator who keeps the placeholder call: the first start asks no station data.
    QFile keep(dir.filePath(QStringLiteral("I am QQ0QQQ.txt")));
    keep.open(QIODevice::WriteOnly);
    keep.close();

    InstallProgramServices();
    if (!SharedCode::Main()) return 1;
    auto* window = dynamic_cast<EntryWindow*>(SharedCode::FirstEntryWindow());
    if (!window) return 1;
    gStation->leftradio()->SetVFOAFrequency(14025);
    gStation->leftradio()->SetMode("CW");
    gStation->ContestChanged("CQWWCW", 0);
    if (QFile::exists(Platform::DataPath("wl_cty.dat")))
        CountryFile::ImportInto(*DBInterface::gLogDatabase, Platform::DataPath("wl_cty.dat"));
    prepare(window);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SharedCode::EndProgram();
    return 0;
}

}  // namespace BenchSupport
