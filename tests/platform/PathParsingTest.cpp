#include "platform/PathParsing.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Error.h"

namespace {

using platform::EnsureExtension;
using platform::ParseFileDir;
using platform::ParseFileExt;
using platform::ParseFileName;
using platform::ParseFileTitle;

// The library's own self-test paths, in "\", "/" and mixed spellings.
TEST(ParseFileTitle, GivesTheLastComponentWithoutExtensionInEverySpelling) {
    const char* paths[] = {
        "D:\\Pellbrook\\front_susp.txt",
        "D:\\Pellbrook\\front_susp",
        "front_susp.txt",
        "front_susp",
        "D:\\Pellbrook\\databases\\motorsport.cdb\\suspension_curves.tbl\\front_susp",
        "D:/Pellbrook/databases/motorsport.cdb/suspension_curves.tbl/front_susp",
        "D:\\Pellbrook/databases\\motorsport.cdb/suspension_curves.tbl\\front_susp",
        "/home/pellbrook/databases/motorsport.cdb/front_susp.txt",
    };
    for (const char* path : paths) {
        EXPECT_EQ(ParseFileTitle(path), "front_susp") << path;
    }
    EXPECT_EQ(ParseFileTitle(""), "");
}

TEST(PathParsing, TakesPathsApartWithBothSeparators) {
    const struct {
        const char* path;
        const char* dir;
        const char* ext;
        const char* title;
        const char* name;
    } cases[] = {
        {"", "", "", "", ""},
        {"D:\\Pellbrook\\front_susp.txt", "D:\\Pellbrook\\", "txt", "front_susp", "front_susp.txt"},
        {"/home/pellbrook/front_susp.txt", "/home/pellbrook/", "txt", "front_susp", "front_susp.txt"},
        {"front_susp.txt", "", "txt", "front_susp", "front_susp.txt"},
        // The dots lie in folder names: no extension, whatever the separator.
        {"D:/Pellbrook/databases/motorsport.cdb/suspension_curves.tbl/front_susp",
         "D:/Pellbrook/databases/motorsport.cdb/suspension_curves.tbl/", "", "front_susp", "front_susp"},
        {"D:\\Pellbrook/motorsport.cdb\\front_susp", "D:\\Pellbrook/motorsport.cdb\\", "", "front_susp",
         "front_susp"},
        {"/data/run.1/map", "/data/run.1/", "", "map", "map"},
        // Ending in a separator: an empty last component.
        {"D:\\Pellbrook\\", "D:\\Pellbrook\\", "", "", ""},
        {"/home/pellbrook/", "/home/pellbrook/", "", "", ""},
        {"/", "/", "", "", ""},
        // Several dots: the last one starts the extension.
        {"/maps/front.susp.v2.ctr", "/maps/", "ctr", "front.susp.v2", "front.susp.v2.ctr"},
        // Ending in a dot: no extension, the title loses the dot.
        {"/maps/front_susp.", "/maps/", "", "front_susp", "front_susp"},
        // A name whose only dot is its first character.
        {"/home/pellbrook/.profile", "/home/pellbrook/", "profile", "", ".profile"},
        {".", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseFileDir(c.path), c.dir) << c.path;
        EXPECT_EQ(ParseFileExt(c.path), c.ext) << c.path;
        EXPECT_EQ(ParseFileTitle(c.path), c.title) << c.path;
        EXPECT_EQ(ParseFileName(c.path), c.name) << c.path;
    }
}

TEST(EnsureExtension, ReplacesOrAddsTheExtensionOfTheFileName) {
    const struct {
        const char* path;
        const char* ext;
        const char* result;
    } cases[] = {
        // The library's own self-test cases.
        {"D:\\Pellbrook\\front_susp.tx", "txt", "D:\\Pellbrook\\front_susp.txt"},
        {"D:\\Pellbrook\\front_susp", "txt", "D:\\Pellbrook\\front_susp.txt"},
        {"D:\\Pellbrook\\front_susp.", "txt", "D:\\Pellbrook\\front_susp.txt"},
        {"front_susp", "txt", "front_susp.txt"},
        {"D:\\Pellbrook\\front.susp.", "txt", "D:\\Pellbrook\\front.susp.txt"},
        // An equal extension in another letter case keeps the path as it is.
        {"/maps/Front.TXT", "txt", "/maps/Front.TXT"},
        {"/maps/front.ctr", "CTR", "/maps/front.ctr"},
        {"/maps/front.dat", "CTR", "/maps/front.CTR"},
        // A dot in a folder name is no extension.
        {"/data/run.1/map", "txt", "/data/run.1/map.txt"},
        {"D:\\run.1\\map", "txt", "D:\\run.1\\map.txt"},
        {"/data/run.1/map.ctr", "txt", "/data/run.1/map.txt"},
        // A path without a dot is one part: when that part is the extension the path stays as it is.
        {"txt", "txt", "txt"},
        {"TXT", "txt", "TXT"},
        {"ctr", "txt", "ctr.txt"},
        {"/data/txt", "txt", "/data/txt.txt"},
    };
    for (const auto& c : cases) {
        const std::string path = c.path;
        EXPECT_EQ(EnsureExtension(path, c.ext), c.result) << c.path;
        EXPECT_EQ(path, c.path);
    }
}

TEST(EnsureExtension, AnEmptyPathRaisesSubscriptOutOfRange) {
    try {
        EnsureExtension("", "txt");
        ADD_FAILURE() << "no error";
    } catch (const platform::Error& error) {
        EXPECT_EQ(error.number, 9);
        EXPECT_EQ(error.description, "Subscript out of range");
    }
}

}  // namespace
