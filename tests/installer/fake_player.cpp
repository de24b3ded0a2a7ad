// Stands in for the player in the installer's tests, as winamp.exe in a
// player folder of their own:
//   winamp.exe                      leaves started.txt beside itself, as a
//                                   sign that the finish page started it
//   winamp.exe --hold DLL RELEASE   loads the plug-in, as the running player
//                                   holds it, until the file RELEASE exists
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string besideThisProgram(const char *name) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\') + 1) + name;
}

int markStarted() {
    std::FILE *file = std::fopen(besideThisProgram("started.txt").c_str(), "w");
    if (file == nullptr) {
        return 1;
    }
    std::fputs("started\n", file);
    std::fclose(file);
    return 0;
}

int holdPlugin(const char *dll, const char *release) {
    HMODULE module = LoadLibraryA(dll);
    if (module == nullptr) {
        std::printf("cannot load %s\n", dll);
        return 1;
    }
    std::printf("holding %s\n", dll);
    std::fflush(stdout);
    for (int waited = 0; waited < 300000; waited += 100) {
        if (GetFileAttributesA(release) != INVALID_FILE_ATTRIBUTES) {
            break;
        }
        Sleep(100);
    }
    FreeLibrary(module);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 4 && std::strcmp(argv[1], "--hold") == 0) {
        return holdPlugin(argv[2], argv[3]);
    }
    return markStarted();
}
