// resgen FOLDER: draws the shell's pictures into the bundle FOLDER (the
// resources/ folder): menu icons with their pressed variants, the menu's
// backgrounds, the status strip's buttons, the back and menu buttons, the
// rate and about pictures, and the pictures of the help pages; and every
// module's pictures, down to the formula library's illustrations. Every run
// draws the same pixels, so rebuilding changes nothing.
#include <cstdio>
#include <string>

#include "pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: resgen RESOURCE_FOLDER\n");
        return 2;
    }
    resgen::Output out(argv[1]);
    resgen::writeMenuPictures(out);
    resgen::writeShellPictures(out);
    resgen::writeHelpPictures(out);
    resgen::writeBiorhythmPictures(out);
    resgen::writeDatePictures(out);
    resgen::writeTimerPictures(out);
    resgen::writeClockPictures(out);
    resgen::writePeriodicPictures(out);
    resgen::writeKeyboardPictures(out);
    resgen::writeEditorPictures(out);
    resgen::writeFinancePictures(out);
    resgen::writeCalculatorPictures(out);
    resgen::writeUnitConverterPictures(out);
    resgen::writeTipPictures(out);
    resgen::writeToolbarPictures(out);
    resgen::writeFormulaPictures(out);
    resgen::writeFormulaEditorPictures(out);
    if (out.failed() > 0) {
        std::fprintf(stderr, "resgen: %d of %d pictures failed\n", out.failed(), out.failed() + out.written());
        return 1;
    }
    return 0;
}
