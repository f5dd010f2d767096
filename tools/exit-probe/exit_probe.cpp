// exit-probe: leaves the way the program leaves, with work still in flight,
// and must end at once. A hang here is a hang of the program at exit, which
// keeps its single-instance lock for good. The program itself is too big to
// build in every configuration; this probe holds the same global objects
// (the key click, the shared silent sound backend, the main loop, workers)
// and leaves through the same FinishProgram, so an optimised build, where
// the wrong order of teardown hangs instead of passing by luck, checks it
// cheaply. Each way of leaving runs in a process of its own:
//
//   exit-probe RESOURCES click    a key click still sounding, FinishProgram
//   exit-probe RESOURCES late     a key click still sounding, no teardown:
//                                 static destruction meets it
//   exit-probe RESOURCES worker   a worker waiting on the stopped main loop
//
// Exit status 0 when it left; a hang is for the caller's time-out to catch.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/run_loop.h"
#include "foundation/worker.h"
#include "shell/audio_fx.h"
#include "shell/program_exit.h"
#include "shell/settings_store.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: exit-probe RESOURCES click|late|worker\n");
        return 2;
    }
    const std::string how = argv[2];
    // The silent backend the program uses without a sound device: a voice
    // ends through a timer of the main loop.
    setenv("ZORVEX_AUDIO", "null", 1);
    ResourcePath = argv[1];
    foundation::RunLoop::main();
    KeySoundOn = true;
    KeyClickSound = AudioFX::initWithPath("Sounds/Sound 01.wav");
    if (!KeyClickSound) {
        std::fprintf(stderr, "exit-probe: no key click under %s\n", argv[1]);
        return 2;
    }
    if (how == "click" || how == "late") {
        PlayKeyClickSound();
        // One turn starts the click; its end is due well after the exit.
        foundation::RunLoop::main().runDueTasks();
        if (how == "click") FinishProgram();
        return 0;
    }
    if (how == "worker") {
        // The worker waits for a turn of the main loop that never comes.
        foundation::runInBackground([] { foundation::performOnMainThread([] {}, true); });
        FinishProgram();
        return 0;
    }
    std::fprintf(stderr, "exit-probe: no way of leaving called \"%s\"\n", how.c_str());
    return 2;
}
