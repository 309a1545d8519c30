// Scratch folders and tool runs for the tools' tests.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tg/file_io.h"

// A fresh folder per test (tests run as separate processes in parallel), removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("tgtools-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, std::string_view content) const {
        const std::string p = file(name);
        tg::writeFile(p, content);
        return p;
    }

private:
    std::filesystem::path path_;
};

// Runs a command line; returns its exit code and leaves its standard error in errText.
inline int runTool(const std::string& command, const ScratchDir& dir, std::string* errText = nullptr) {
    const std::string errFile = dir.file("stderr.txt");
    const int status = std::system((command + " 2>" + errFile).c_str());
    if (errText) tg::readTextFile(errFile, *errText);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
