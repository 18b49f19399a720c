// Writes the emblem as a PNG file: the desktop icon that the install puts beside the program.
// Usage: quillfen_icon <file.png> <pixels>

#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "workbench/Emblem.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <file.png> <pixels>\n", argv[0]);
        return 2;
    }
    const int pixels = std::atoi(argv[2]);
    if (pixels < 16 || pixels > 1024) {
        std::fprintf(stderr, "%s: pixels must be 16 to 1024\n", argv[0]);
        return 2;
    }
    if (!EmblemImage(pixels).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
