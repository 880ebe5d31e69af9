// The working folder check on real folders: an ordinary one, a missing one, a file, and (as
// root) a read-only filesystem and a tiny one that is full.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/working_folder.h"
#include "support/fixtures.h"
#include "support/scoped_tmpfs.h"

namespace tago {
namespace {

TEST(WorkingFolderTest, OrdinaryMissingAndFileFolders) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    test::WriteFile(folder + "/a-file", "x");
    const struct {
        std::string path;
        std::uint64_t floor;
        FolderProblem problem;
    } cases[] = {
        {folder, 0, FolderProblem::None},
        {folder + "/", 0, FolderProblem::None},
        {folder + "/missing", 0, FolderProblem::Missing},
        {folder + "/a-file", 0, FolderProblem::Missing},
        // More than any disk has: the floor alone makes it full.
        {folder, std::uint64_t{1} << 62, FolderProblem::Full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const FolderCheck check = CheckWorkingFolder(c.path, c.floor);
        EXPECT_EQ(check.problem, c.problem) << check.detail;
    }
    // The probe leaves nothing behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(WorkingFolderTest, ReadOnlyAndFullFilesystems) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    {
        test::ScopedTmpfs readOnly(folder, "64k", true);
        if (!readOnly.mounted) GTEST_SKIP() << readOnly.why;
        const FolderCheck check = CheckWorkingFolder(folder, 0);
        EXPECT_EQ(check.problem, FolderProblem::NotWritable) << check.detail;
        EXPECT_EQ(WorkingFolderProblemText(folder, check),
                  "FOLDER KERJA PROGRAM TIDAK DAPAT DITULIS :\r" + folder +
                      "\r\rFOLDER TERSEBUT HANYA BISA DIBACA (TIDAK ADA IZIN MENULIS).\r\r"
                      "SELAMA MASALAH INI BELUM DIPERBAIKI, PEMBAYARAN TIDAK DAPAT DILAKUKAN\r"
                      "(STRUK, JURNAL DAN LOG TIDAK DAPAT DISIMPAN).\r"
                      "HUBUNGI TEKNISI ANDA AGAR FOLDER INI DAPAT DITULIS, LALU ULANGI.");
    }
    {
        test::ScopedTmpfs small(folder, "64k", false);
        ASSERT_TRUE(small.mounted) << small.why;
        // Room left, but below the floor.
        FolderCheck check = CheckWorkingFolder(folder);
        EXPECT_EQ(check.problem, FolderProblem::Full) << check.detail;
        EXPECT_LE(check.freeBytes, 64u * 1024);
        EXPECT_NE(WorkingFolderProblemText(folder, check)
                      .find("\r\rDISK PENUH: SISA 0 MB, DIBUTUHKAN MINIMAL 16 MB.\r\r"),
                  std::string::npos);
        // No room at all: the probe's own write is refused, whatever the floor.
        small.FillUp();
        check = CheckWorkingFolder(folder, 0);
        EXPECT_EQ(check.problem, FolderProblem::Full) << check.detail;
    }
    EXPECT_TRUE(CheckWorkingFolder(folder, 0).Ok());
}

}  // namespace
}  // namespace tago
