#pragma once
// A small reader of the two contest submission formats, written from their published
// descriptions and nothing else: Cabrillo ("QSO:" lines of blank-separated fields) and
// REG1TEST/EDI ("[Section]" lines, key=value header lines, ";"-separated QSO records).
// Plain standard C++: it shares no code with the program whose files it checks.

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ContestFileReader {

struct CabrilloQso {
    std::string freq;  // kHz, or a band designator
    std::string mode;  // CW, PH, RY, DG, FM
    std::string date;  // yyyy-mm-dd
    std::string time;  // hhmm
    std::string myCall;
    std::vector<std::string> sent;
    std::string call;
    std::vector<std::string> received;
};

inline std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The QSO lines; sentFields is how many fields the log's sent exchange has (the line's shape
// is: QSO: freq mode date time own-call sent... call received...).
inline std::vector<CabrilloQso> ReadCabrillo(const std::string& path, size_t sentFields,
                                             std::map<std::string, std::string>* header = nullptr) {
    std::ifstream in(path, std::ios::binary);
    std::vector<CabrilloQso> qsos;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string tag = line.substr(0, colon);
        if (tag != "QSO") {
            if (header) (*header)[tag] = line.size() > colon + 2 ? line.substr(colon + 2) : std::string();
            continue;
        }
        const std::vector<std::string> w = Words(line.substr(colon + 1));
        if (w.size() < 6 + sentFields) continue;
        CabrilloQso q;
        q.freq = w[0];
        q.mode = w[1];
        q.date = w[2];
        q.time = w[3];
        q.myCall = w[4];
        q.sent.assign(w.begin() + 5, w.begin() + 5 + long(sentFields));
        q.call = w[5 + sentFields];
        q.received.assign(w.begin() + 6 + long(sentFields), w.end());
        qsos.push_back(q);
    }
    return qsos;
}

struct EdiFile {
    std::map<std::string, std::string> header;  // key=value lines of [REG1TEST;1]
    std::string remarks;
    long declaredRecords = -1;                   // N of [QSORecords;N]
    std::vector<std::vector<std::string>> records;
    bool lineEndsCrLf = true;
};

inline std::vector<std::string> SplitSemicolons(const std::string& s) {
    std::vector<std::string> fields;
    std::string field;
    for (char c : s) {
        if (c == ';') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

inline EdiFile ReadEdi(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EdiFile f;
    enum { None, Head, Remarks, Records, Other } section = None;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        else if (!in.eof())
            f.lineEndsCrLf = false;
        if (!line.empty() && line.front() == '[') {
            const std::string name = line.substr(1, line.find_first_of(";]") - 1);
            if (name == "REG1TEST") {
                section = Head;
            } else if (name == "Remarks") {
                section = Remarks;
            } else if (name == "QSORecords") {
                section = Records;
                const size_t semi = line.find(';');
                f.declaredRecords = semi == std::string::npos ? -1 : std::stol(line.substr(semi + 1));
            } else {
                section = Other;
            }
            continue;
        }
        switch (section) {
        case Head: {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) f.header[line.substr(0, eq)] = line.substr(eq + 1);
            break;
        }
        case Remarks:
            f.remarks += line;
            break;
        case Records:
            if (!line.empty()) f.records.push_back(SplitSemicolons(line));
            break;
        default:
            break;
        }
    }
    return f;
}

}  // namespace ContestFileReader
