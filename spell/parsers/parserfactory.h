#pragma once
// Which parser a target gets: by kind code (strings, buffers and controls named by the caller) or
// by the class of a control.

#include "spell/parsers/parser.h"

#include <cstddef>
#include <memory>
#include <string>

class TComponent;

// Kind codes of the parser factory.
enum : int {
    pkBuffer = 0,
    pkString = 1,
    pkRichEdit = 2,
    pkRtfEditor = 3, // not supported: no parser
    pkWindowEditor = 4,
    pkEdit = 5,
    pkMemo = 6,
};

// What a parser of a given kind works on: a buffer with its capacity (kind 0), a string variable
// (kind 1), or a control (kinds 2, 4, 5, 6).
struct TParserTarget {
    char* Buffer = nullptr;
    std::size_t Capacity = 0; // bytes, terminating zero included
    std::string* Text = nullptr;
    TComponent* Control = nullptr;

    static TParserTarget OfBuffer(char* buffer, std::size_t capacity) {
        TParserTarget t;
        t.Buffer = buffer;
        t.Capacity = capacity;
        return t;
    }
    static TParserTarget OfString(std::string& text) {
        TParserTarget t;
        t.Text = &text;
        return t;
    }
    static TParserTarget OfControl(TComponent* control) {
        TParserTarget t;
        t.Control = control;
        return t;
    }
};

// The parser of a kind code, or none for an unknown code, kind 3, or a target that the kind
// cannot work on (no buffer, no string, a control of another class).
std::unique_ptr<TParser> CreateParserOfKind(int kind, const TParserTarget& target);

// The parser a control's class calls for: a rich edit, then a memo, then a single-line edit
// (first match); none for anything else.
std::unique_ptr<TParser> CreateParserForControl(TComponent* control);
