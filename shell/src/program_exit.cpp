#include "shell/program_exit.h"

#include "foundation/shutdown.h"
#include "shell/audio_fx.h"

void FinishProgram() {
    ReleaseSoundEffects();
    foundation::finishBackgroundWork();
}
