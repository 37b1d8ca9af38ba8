// A stand-in for calvera in the launcher's end-to-end tests. It writes its arguments (argument 0
// included), one per line, and then "cwd=" and its working folder, to the file that
// ADDIN_PROBE_OUTPUT names; the file appears whole (written beside it, then renamed). With
// ADDIN_PROBE_STAY set it then waits (at most two minutes) until it is ended.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <limits.h>
#include <unistd.h>

int main(int argc, char** argv) {
    const char* output = std::getenv("ADDIN_PROBE_OUTPUT");
    if (output == nullptr || *output == '\0') return 1;
    const std::string partial = std::string(output) + ".partial";
    {
        std::ofstream out(partial);
        for (int i = 0; i < argc; ++i) out << argv[i] << '\n';
        char folder[PATH_MAX];
        out << "cwd=" << (::getcwd(folder, sizeof folder) != nullptr ? folder : "?") << '\n';
        if (!out.flush()) return 1;
    }
    if (std::rename(partial.c_str(), output) != 0) return 1;
    if (std::getenv("ADDIN_PROBE_STAY") != nullptr) {
        for (int i = 0; i < 120; ++i) ::sleep(1);
    }
    return 0;
}
