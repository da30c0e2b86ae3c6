#pragma once
// Errors travel as exceptions to the nearest event-handler boundary, where the standard error box
// shows their text. Expected absences (a missing file) are results, never exceptions.

#include <stdexcept>
#include <string>

class EWrenError : public std::runtime_error {
public:
    explicit EWrenError(const std::string& message) : std::runtime_error(message) {}
};

// A file or stream held less, or other, than its own counts announced.
class EReadError : public EWrenError {
public:
    explicit EReadError(const std::string& message) : EWrenError(message) {}
};

// "Unable to write to %s"
class EWriteError : public EWrenError {
public:
    explicit EWriteError(const std::string& fileName)
        : EWrenError("Unable to write to " + fileName) {}
};

// "Cannot create file %s"
class ECreateError : public EWrenError {
public:
    explicit ECreateError(const std::string& fileName)
        : EWrenError("Cannot create file " + fileName) {}
};
