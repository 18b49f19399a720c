#pragma once

// Reads back what the plots printed into a PDF file that Qt wrote: the page size and the texts. Qt names
// each font resource after its object ("/F7" is object 7), shows one glyph per Tj, and maps glyphs to
// characters in the font's ToUnicode map; streams are deflated.

#include <QByteArray>
#include <map>
#include <regex>
#include <string>
#include <vector>

struct PdfContents {
    double width = 0;  // points
    double height = 0;
    std::string text;  // the texts in the order drawn, a line break after each text object
};

inline std::string PdfStream(const std::string& object) {
    const size_t start = object.find("stream");
    const size_t end = object.rfind("endstream");
    if (start == std::string::npos || end == std::string::npos) {
        return "";
    }
    size_t begin = start + 6;
    if (object[begin] == '\r') {
        ++begin;
    }
    if (object[begin] == '\n') {
        ++begin;
    }
    std::string data = object.substr(begin, end - begin);
    if (object.find("/FlateDecode") != std::string::npos && object.find("/FlateDecode") < start) {
        QByteArray packed;
        const uint32_t hint = 1u << 22;  // a size to start from; the result may be larger
        packed.append(static_cast<char>(hint >> 24)).append(static_cast<char>(hint >> 16));
        packed.append(static_cast<char>(hint >> 8)).append(static_cast<char>(hint));
        packed.append(data.data(), static_cast<qsizetype>(data.size()));
        const QByteArray unpacked = qUncompress(packed);
        data.assign(unpacked.constData(), static_cast<size_t>(unpacked.size()));
    }
    return data;
}

inline PdfContents ReadPdf(const std::string& bytes) {
    std::map<int, std::string> objects;
    const std::regex objectStart(R"((\d+) 0 obj)");
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), objectStart);
         it != std::sregex_iterator(); ++it) {
        const size_t from = static_cast<size_t>(it->position(0));
        const size_t to = bytes.find("endobj", from);
        objects[std::stoi((*it)[1])] = bytes.substr(from, to - from);
    }
    PdfContents contents;
    std::smatch match;
    if (std::regex_search(bytes, match, std::regex(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])"))) {
        contents.width = std::stod(match[1]);
        contents.height = std::stod(match[2]);
    }
    // Glyph maps of the fonts, by object number.
    std::map<int, std::map<int, char>> glyphs;
    for (const auto& [number, object] : objects) {
        if (!std::regex_search(object, match, std::regex(R"(/ToUnicode (\d+) 0 R)"))) {
            continue;
        }
        const std::string cmap = PdfStream(objects[std::stoi(match[1])]);
        auto& map = glyphs[number];
        const std::regex range(R"(<([0-9A-F]{4})> <([0-9A-F]{4})> (\[[^\]]*\]|<[0-9A-F]{4}>))");
        for (auto r = std::sregex_iterator(cmap.begin(), cmap.end(), range); r != std::sregex_iterator();
             ++r) {
            const int first = std::stoi((*r)[1], nullptr, 16);
            const int last = std::stoi((*r)[2], nullptr, 16);
            const std::string target = (*r)[3];
            std::vector<int> codes;
            const std::regex code(R"(<([0-9A-F]{4})>)");
            for (auto c = std::sregex_iterator(target.begin(), target.end(), code);
                 c != std::sregex_iterator(); ++c) {
                codes.push_back(std::stoi((*c)[1], nullptr, 16));
            }
            for (int g = first; g <= last; ++g) {
                const int unicode =
                    target[0] == '[' ? codes.at(static_cast<size_t>(g - first)) : codes.at(0) + (g - first);
                map[g] = unicode == 9 ? ' ' : static_cast<char>(unicode < 128 ? unicode : '?');
            }
        }
    }
    // The page contents: fonts chosen by Tf, glyphs shown by Tj.
    const std::regex token(R"(/F(\d+) [\d.]+ Tf|<([0-9A-F]+)> Tj|\bET\b)");
    for (const auto& [number, object] : objects) {
        if (object.find("stream") == std::string::npos || object.find("/Length") == std::string::npos) {
            continue;
        }
        const std::string stream = PdfStream(object);
        if (stream.find(" Tj") == std::string::npos) {
            continue;
        }
        int font = 0;
        for (auto t = std::sregex_iterator(stream.begin(), stream.end(), token); t != std::sregex_iterator();
             ++t) {
            if ((*t)[1].matched) {
                font = std::stoi((*t)[1]);
            } else if ((*t)[2].matched) {
                const std::string hex = (*t)[2];
                for (size_t at = 0; at + 4 <= hex.size(); at += 4) {
                    const int glyph = std::stoi(hex.substr(at, 4), nullptr, 16);
                    const auto found = glyphs[font].find(glyph);
                    contents.text += found == glyphs[font].end() ? '?' : found->second;
                }
            } else {
                contents.text += '\n';
            }
        }
    }
    return contents;
}
