// Desktop entry point: boots the system headless over the sample resources.
#include "app/DesktopRunner.h"
#include "app/RunOptions.h"
#include "app/RunScript.h"

#include <filesystem>
#include <iostream>

// Returns 2 for bad arguments or a bad script, 1 when no folder can be made, and otherwise what
// the runner returns.
int main(int argc, char** argv)
{
    desktop_app::RunOptions options;
    std::string error;
    if (!options.parse(argc, argv, &error)) {
        std::cerr << "characlock: " << error << "\n" << desktop_app::RunOptions::usage();
        return 2;
    }
    if (options.help) {
        std::cout << desktop_app::RunOptions::usage();
        return 0;
    }
    // Every line is checked before anything runs.
    desktop_app::RunScript script;
    // The built-in script goes through the same parser as one from a file.
    const bool parsed = options.scriptPath.empty()
        ? script.parse(desktop_app::DesktopRunner::kFirstStartScript, &error)
        : script.load(options.scriptPath, &error);
    if (!parsed) {
        std::cerr << "characlock: " << error << "\n";
        return 2;
    }
    std::error_code ec;
    // The error_code form reports failure without throwing, and "/tmp" then stands in.
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (!options.giveFirstStartItsOwnFolder(ec ? "/tmp" : temp.string(), &error)) {
        std::cerr << "characlock: " << error << "\n";
        return 1;
    }
    // The options are moved into the runner, so they must not be read after this line.
    desktop_app::DesktopRunner runner(std::move(options), std::cout);
    return runner.run(script);
}
