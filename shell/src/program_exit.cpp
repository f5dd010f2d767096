#include "shell/program_exit.h"

#include "foundation/shutdown.h"
#include "foundation/user_defaults.h"
#include "shell/audio_fx.h"
#include "shell/user_files.h"

void FinishProgram() {
    ReleaseSoundEffects();
    // The preferences' last changes are written while the user can still
    // hear of a failure at the next start (static destruction would write
    // them after the notices were kept).
    foundation::UserDefaults::synchronizeStandard();
    foundation::finishBackgroundWork();
    KeepUntoldFileNotices();
}
