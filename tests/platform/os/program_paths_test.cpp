#include "platform/os/program_paths.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using quivanel::os::configurationFolderOf;

TEST(ProgramPaths, ProgramFolderHoldsTheRunningProgram) {
    const fs::path folder = quivanel::os::programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.native().back(), fs::path::preferred_separator);
    const fs::path program = fs::path(::testing::internal::GetArgvs()[0]).filename();
    EXPECT_TRUE(fs::exists(folder / program) || fs::exists(folder / (program.string() + ".exe"))) << folder;
}

// The program's own folder wins when it holds the suite configuration (a demo, a Windows-style
// installation); otherwise the installed program reads the system's folder.
TEST(ProgramPaths, ConfigurationFromTheProgramsFolderOnlyWhenItIsThere) {
    const fs::path program = quivanel::fixtures::makeScratchFolder("program");
    const fs::path programFolder = program / "", systemFolder = "/etc/opt/quivanel/fornecedores/";
    EXPECT_EQ(configurationFolderOf(programFolder, systemFolder), systemFolder);
    std::ofstream(program / "CONEXAO.INI") << "USUARIO=\n";  // the account file alone does not count
    EXPECT_EQ(configurationFolderOf(programFolder, systemFolder), systemFolder);
    std::ofstream(program / "QUIVANEL.INI") << "";
    EXPECT_EQ(configurationFolderOf(programFolder, systemFolder), programFolder);
    fs::remove_all(program);
}
