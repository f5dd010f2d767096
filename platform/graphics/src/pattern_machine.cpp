#include "pattern_machine.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace gfx::patterns {

namespace {

// Changes with the layout below or with PatternText's conversion.
constexpr std::string_view kMagic = "ZRHYPH02";
constexpr int kMostLevels = 4;

uint64_t fnv1a(std::string_view bytes) {
    uint64_t hash = 1469598103934665603ULL;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

class Writer {
public:
    void bytes(const void* data, size_t n) { out.append(static_cast<const char*>(data), n); }
    template <class T>
    void number(T v) {
        bytes(&v, sizeof v);
    }
    std::string out;
};

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    template <class T>
    bool number(T& v) {
        if (in_.size() - at_ < sizeof v) return false;
        std::memcpy(&v, in_.data() + at_, sizeof v);
        at_ += sizeof v;
        return true;
    }
    bool bytes(void* data, size_t n) {
        if (in_.size() - at_ < n) return false;
        std::memcpy(data, in_.data() + at_, n);
        at_ += n;
        return true;
    }
    std::string_view take(size_t n) {
        if (in_.size() - at_ < n) return {};
        std::string_view piece = in_.substr(at_, n);
        at_ += n;
        return piece;
    }
    bool atEnd() const { return at_ == in_.size(); }

private:
    std::string_view in_;
    size_t at_ = 0;
};

}  // namespace

std::string PatternText(std::string_view file) {
    const size_t firstEnd = file.find('\n');
    std::string charset(file.substr(0, firstEnd));
    if (!charset.empty() && charset.back() == '\r') charset.pop_back();
    const bool latin1 = charset.starts_with("ISO8859-1");
    std::string out = "UTF-8\n";
    if (firstEnd == std::string_view::npos) return out;
    for (size_t from = firstEnd + 1; from < file.size();) {
        size_t end = file.find('\n', from);
        if (end == std::string_view::npos) end = file.size();
        std::string_view line = file.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        for (const char c : line) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (latin1 && u >= 0x80) {
                out += static_cast<char>(0xC0 | (u >> 6));
                out += static_cast<char>(0x80 | (u & 0x3F));
            } else {
                out += c;
            }
        }
        out += '\n';
        from = end + 1;
    }
    return out;
}

LibraryDictionary LoadPatternFile(std::string_view file) {
    std::string text = PatternText(file);
    LibraryDictionary dict;
    if (FILE* memory = fmemopen(text.data(), text.size(), "r")) {
        dict.reset(hnj_hyphen_load_file(memory));
        std::fclose(memory);
    }
    return dict;
}

std::string CompiledBytes(const HyphenDict& dict, std::string_view file) {
    std::vector<const HyphenDict*> levels;
    for (const HyphenDict* d = &dict; d && static_cast<int>(levels.size()) < kMostLevels; d = d->nextlevel) {
        bool seen = false;
        for (const HyphenDict* l : levels) seen = seen || l == d;
        if (seen) break;
        levels.push_back(d);
    }
    // Every string once, by its text.
    std::string strings(1, '\0');  // offset 0: the empty string
    std::map<std::string, int32_t> offsets;
    // `pieces` strings one after the other (a level's NOHYPHEN list is its
    // sequences, each ended by a NUL), kept together.
    auto offsetOf = [&](const char* s, int pieces = 1) -> int32_t {
        if (!s) return -1;
        size_t length = 0;
        for (int i = 0; i < pieces; ++i) length += std::strlen(s + length) + 1;
        auto [it, fresh] = offsets.emplace(std::string(s, length), static_cast<int32_t>(strings.size()));
        if (fresh) strings.append(s, length);
        return it->second;
    };
    Writer body;
    for (const HyphenDict* d : levels) {
        body.number(d->lhmin), body.number(d->rhmin), body.number(d->clhmin), body.number(d->crhmin);
        body.number(offsetOf(d->nohyphen, d->nohyphenl + 1));
        body.number(static_cast<int32_t>(d->nohyphenl));
        body.bytes(d->cset, sizeof d->cset);
        body.number(static_cast<int32_t>(d->utf8));
        body.number(static_cast<int32_t>(d->num_states));
        for (int i = 0; i < d->num_states; ++i) {
            const HyphenState& s = d->states[i];
            body.number(offsetOf(s.match));
            body.number(offsetOf(s.repl));
            body.number(s.replindex), body.number(s.replcut);
            body.number(static_cast<int32_t>(s.fallback_state));
            body.number(static_cast<int32_t>(s.num_trans));
            for (int t = 0; t < s.num_trans; ++t) {
                body.number(s.trans[t].ch);
                body.number(static_cast<int32_t>(s.trans[t].new_state));
            }
        }
    }
    Writer out;
    out.bytes(kMagic.data(), kMagic.size());
    out.number(static_cast<uint64_t>(file.size()));
    out.number(fnv1a(file));
    out.number(static_cast<int32_t>(levels.size()));
    out.number(static_cast<uint64_t>(strings.size()));
    out.bytes(strings.data(), strings.size());
    return out.out + body.out;
}

std::unique_ptr<CompiledMachine> ReadCompiled(std::string_view bytes, std::string_view file) {
    Reader in(bytes);
    if (in.take(kMagic.size()) != kMagic) return nullptr;
    uint64_t size = 0, hash = 0, stringBytes = 0;
    int32_t levelCount = 0;
    if (!in.number(size) || !in.number(hash) || size != file.size() || hash != fnv1a(file)) return nullptr;
    if (!in.number(levelCount) || levelCount < 1 || levelCount > kMostLevels || !in.number(stringBytes)) return nullptr;
    auto machine = std::make_unique<CompiledMachine>();
    const std::string_view strings = in.take(stringBytes);
    if (strings.empty() || strings.size() != stringBytes || strings.back() != '\0') return nullptr;
    machine->strings.assign(strings);
    auto string = [&](int32_t offset, char*& to) {
        if (offset == -1) return (to = nullptr), true;
        if (offset < 0 || static_cast<uint64_t>(offset) >= stringBytes) return false;
        to = machine->strings.data() + offset;
        return true;
    };
    machine->levels.resize(static_cast<size_t>(levelCount));
    machine->states.resize(static_cast<size_t>(levelCount));
    machine->transitions.resize(static_cast<size_t>(levelCount));
    for (size_t k = 0; k < machine->levels.size(); ++k) {
        HyphenDict& d = machine->levels[k];
        d = HyphenDict{};
        int32_t nohyphen = 0, nohyphenl = 0, utf8 = 0, states = 0;
        if (!in.number(d.lhmin) || !in.number(d.rhmin) || !in.number(d.clhmin) || !in.number(d.crhmin) ||
            !in.number(nohyphen) || !string(nohyphen, d.nohyphen) || !in.number(nohyphenl) ||
            !in.bytes(d.cset, sizeof d.cset) || !in.number(utf8) || !in.number(states) || states < 1)
            return nullptr;
        d.cset[sizeof d.cset - 1] = '\0';
        // libhyphen reads nohyphenl + 1 strings from the list.
        if (d.nohyphen) {
            size_t at = static_cast<size_t>(nohyphen);
            for (int32_t i = 0; i <= nohyphenl; ++i) {
                if (nohyphenl < 0 || at >= stringBytes) return nullptr;
                at += std::strlen(machine->strings.data() + at) + 1;
            }
        }
        d.nohyphenl = nohyphenl;
        d.utf8 = utf8;
        d.num_states = states;
        auto& stateList = machine->states[k];
        auto& transList = machine->transitions[k];
        stateList.resize(static_cast<size_t>(states));
        std::vector<size_t> firstTrans(static_cast<size_t>(states));
        for (HyphenState& s : stateList) {
            int32_t match = 0, repl = 0, fallback = 0, count = 0;
            if (!in.number(match) || !string(match, s.match) || !in.number(repl) || !string(repl, s.repl) ||
                !in.number(s.replindex) || !in.number(s.replcut) || !in.number(fallback) || !in.number(count) ||
                fallback < -1 || fallback >= states || count < 0)
                return nullptr;
            s.fallback_state = fallback;
            s.num_trans = count;
            firstTrans[static_cast<size_t>(&s - stateList.data())] = transList.size();
            for (int32_t t = 0; t < count; ++t) {
                HyphenTrans trans{};
                int32_t next = 0;
                if (!in.number(trans.ch) || !in.number(next) || next < 0 || next >= states) return nullptr;
                trans.new_state = next;
                transList.push_back(trans);
            }
        }
        // The transitions' places are known once all are read.
        for (size_t i = 0; i < stateList.size(); ++i)
            stateList[i].trans = stateList[i].num_trans > 0 ? transList.data() + firstTrans[i] : nullptr;
        d.states = stateList.data();
    }
    if (!in.atEnd()) return nullptr;
    for (size_t k = 0; k + 1 < machine->levels.size(); ++k) machine->levels[k].nextlevel = &machine->levels[k + 1];
    return machine;
}

}  // namespace gfx::patterns
