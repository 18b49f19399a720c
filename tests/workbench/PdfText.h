#pragma once

// Reads back what the plots printed into a PDF file that Qt wrote: the page size and the texts. Qt names
// each font resource after its object ("/F7" is object 7), shows one glyph per Tj, and maps glyphs to
// characters in the font's ToUnicode map; streams are deflated.

#include <QByteArray>
#include <map>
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

// The whitespace-separated tokens of a text, "[" and "]" tokens of their own.
inline std::vector<std::string> PdfTokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::string token;
    const auto flush = [&] {
        if (!token.empty()) {
            tokens.push_back(token);
            token.clear();
        }
    };
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            flush();
        } else if (c == '[' || c == ']') {
            flush();
            tokens.emplace_back(1, c);
        } else {
            token += c;
        }
    }
    flush();
    return tokens;
}

// "<0041>" as 0x41; -1 for anything else.
inline int PdfHex(const std::string& token) {
    if (token.size() != 6 || token.front() != '<' || token.back() != '>') {
        return -1;
    }
    return std::stoi(token.substr(1, 4), nullptr, 16);
}

// The number after `key` in `text`, or -1.
inline double PdfNumberAfter(const std::string& text, const std::string& key, size_t skip = 0) {
    const size_t at = text.find(key);
    if (at == std::string::npos) {
        return -1;
    }
    const auto tokens = PdfTokens(text.substr(at + key.size(), 80));
    return tokens.size() > skip ? std::stod(tokens[skip]) : -1;
}

inline PdfContents ReadPdf(const std::string& bytes) {
    std::map<int, std::string> objects;
    for (size_t at = bytes.find(" 0 obj"); at != std::string::npos; at = bytes.find(" 0 obj", at + 1)) {
        size_t first = at;
        while (first > 0 && bytes[first - 1] >= '0' && bytes[first - 1] <= '9') {
            --first;
        }
        if (first == at) {
            continue;
        }
        const size_t end = bytes.find("endobj", at);
        objects[std::stoi(bytes.substr(first, at - first))] = bytes.substr(first, end - first);
    }
    PdfContents contents;
    contents.width = PdfNumberAfter(bytes, "/MediaBox [0 0 ", 0);
    contents.height = PdfNumberAfter(bytes, "/MediaBox [0 0 ", 1);
    // Glyph maps of the fonts, by object number: "<first> <last> <code>" or "<first> <last> [<code> ...]".
    std::map<int, std::map<int, char>> glyphs;
    const auto character = [](int unicode) {
        return unicode == 9 ? ' ' : static_cast<char>(unicode < 128 ? unicode : '?');
    };
    for (const auto& [number, object] : objects) {
        const double cmapObject = PdfNumberAfter(object, "/ToUnicode ");
        if (cmapObject < 0) {
            continue;
        }
        const std::string cmap = PdfStream(objects[static_cast<int>(cmapObject)]);
        const size_t begin = cmap.find("beginbfrange");
        const size_t end = cmap.find("endbfrange");
        if (begin == std::string::npos || end == std::string::npos) {
            continue;
        }
        const auto tokens = PdfTokens(cmap.substr(begin + 12, end - begin - 12));
        auto& map = glyphs[number];
        for (size_t t = 0; t + 2 < tokens.size();) {
            const int first = PdfHex(tokens[t]);
            const int last = PdfHex(tokens[t + 1]);
            if (tokens[t + 2] == "[") {
                size_t code = t + 3;
                for (int g = first; g <= last && code < tokens.size(); ++g, ++code) {
                    map[g] = character(PdfHex(tokens[code]));
                }
                t = code + 1;  // past "]"
            } else {
                const int base = PdfHex(tokens[t + 2]);
                for (int g = first; g <= last; ++g) {
                    map[g] = character(base + (g - first));
                }
                t += 3;
            }
        }
    }
    // The page contents: fonts chosen by Tf, glyphs shown by Tj.
    for (const auto& [number, object] : objects) {
        if (object.find("stream") == std::string::npos || object.find("/Length") == std::string::npos) {
            continue;
        }
        const std::string stream = PdfStream(object);
        if (stream.find(" Tj") == std::string::npos) {
            continue;
        }
        const auto tokens = PdfTokens(stream);
        int font = 0;
        for (size_t t = 0; t < tokens.size(); ++t) {
            if (tokens[t] == "Tf" && t >= 2 && tokens[t - 2].rfind("/F", 0) == 0) {
                font = std::stoi(tokens[t - 2].substr(2));
            } else if (tokens[t] == "Tj" && t >= 1 && tokens[t - 1].front() == '<') {
                const std::string hex = tokens[t - 1].substr(1, tokens[t - 1].size() - 2);
                for (size_t at = 0; at + 4 <= hex.size(); at += 4) {
                    const int glyph = std::stoi(hex.substr(at, 4), nullptr, 16);
                    const auto found = glyphs[font].find(glyph);
                    contents.text += found == glyphs[font].end() ? '?' : found->second;
                }
            } else if (tokens[t] == "ET") {
                contents.text += '\n';
            }
        }
    }
    return contents;
}
