// Stands in for the player in the installer's tests, as winamp.exe in a
// player folder of their own:
//   winamp.exe                      leaves started.txt beside itself, as a
//                                   sign that the finish page started it,
//                                   with the folder it was started in
//   winamp.exe --hold DLL RELEASE   loads the plug-in, as the running player
//                                   holds it, until the file RELEASE exists;
//                                   then it writes its process id into
//                                   RELEASE.released and ends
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
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    std::fprintf(file, "started in %s\n", folder);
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
    // The file is free only once this process has gone: the one who waits
    // for that learns which process to wait for here.
    // Written whole under another name first: the name appears with its id.
    std::string released = std::string(release) + ".released";
    std::FILE *file = std::fopen((released + ".tmp").c_str(), "w");
    if (file == nullptr) {
        return 1;
    }
    std::fprintf(file, "%lu\n", GetCurrentProcessId());
    std::fclose(file);
    MoveFileA((released + ".tmp").c_str(), released.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 4 && std::strcmp(argv[1], "--hold") == 0) {
        return holdPlugin(argv[2], argv[3]);
    }
    return markStarted();
}
