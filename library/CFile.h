#pragma once

// File and folder services: path parsing, existence tests, folder creation, whole-file text reading and
// writing, comparison, a CRC-32 checksum, listing by extension, opening a document and choosing a folder.
// "\" is taken as a folder separator as well as "/".

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "library/Object.h"
#include "platform/Tables.h"

namespace vxUtilities21 {

class CFile : public Object {
  public:
    std::string ClassName() const override { return "CFile"; }

    // The chosen folder goes into `asFolder`; a cancelled choice leaves it as it was. The owner window is
    // the caller's and is not needed here.
    void BrowseForFolder(int32_t anOwnerFormhWnd, const std::string& asTitleText, std::string& asFolder);
    // Both files read and their texts equal, ignoring letter case.
    bool CompareFiles(const std::string& asFilePath1, const std::string& asFilePath2);
    // The standard CRC-32 of the text's bytes in upper-case hexadecimal without leading zeros ("" gives "0").
    std::string Crc32Make(const std::string& asCheckText);
    bool DirExists(const std::string& asPath);
    // Creates one folder level; true when the folder exists afterwards.
    bool DirMake(const std::string& asDirPath);
    // The path carrying the extension `asExt` (given without a dot). An empty path raises 9.
    std::string EnsureExtension(const std::string& asFilePath, const std::string& asExt);
    // A normal file (not a folder, not hidden): a name with "*" or "?" in its last part is true when any
    // such file in the folder matches.
    bool FileExists(const std::string& asFileName);
    // The whole file as text, without the one final line break that FileWriteAsString adds.
    bool FileReadAsString(const std::string& asFilePath, std::string& asFileString, bool abSilent = true);
    // The text and one CR LF; the old file is replaced only once the new one is whole.
    bool FileWriteAsString(const std::string& asFilePath, const std::string& asFileString,
                           bool abSilent = true);
    // The names (without folder) of the files whose extension is `asExtension`, ignoring letter case, in
    // name order. With no match `asFilesList` is left as passed.
    void ListFilesMatchingExt(const std::string& asDir, const std::string& asExtension,
                              platform::Table<std::string>& asFilesList, int32_t& anFilesCount);
    // Opens the document with the desktop's opener; on failure `asMsg` says why.
    bool OpenDoc(const std::string& asDocName, std::string& asMsg);
    bool OpenDoc(const std::string& asDocName);
    std::string ParseFileDir(const std::string& asFilePath);
    std::string ParseFileExt(const std::string& asFilePath);
    std::string ParseFileName(const std::string& asFilePath);
    std::string ParseFileTitle(const std::string& asFilePath);
    // Creates every missing folder of the path. Raises the creation's error (source "CFile.DirMakeNested")
    // when a level cannot be made, and 76 when the folder still does not exist at the end.
    void DirMakeNested(const std::string& asPath);

    // The class's self-tests; the name of every failed test is added to `failedTests`.
    void SelfTest_Main(std::vector<std::string>& failedTests);

  private:
    bool SelfTest_ListFiles();
    bool SelfTest_FileReadWrite();
    bool SelfTest_DirMake();
    bool SelfTest_ParseFileTitle();
    bool SelfTest_EnsureExtension();

    std::array<uint32_t, 256> crcTable_{};
};

// The program that opens documents: "xdg-open" unless replaced (tests point it at a script of their own).
void SetDocumentOpener(const std::string& program);

}  // namespace vxUtilities21
