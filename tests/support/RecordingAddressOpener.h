#pragma once
// The address opener for tests: a script that hands its argument count, then each
// argument on its own line, to the test through a named pipe in the test's directory.
// Reading the record waits for the opener to run, however long that takes, with no bound
// of its own: an opener that never runs is caught by ctest's time limit.

// STD
#include <string>

class TemporaryDirectory;

class RecordingAddressOpener {
public:
    /// Writes the script and the pipe into directory and makes the script the opener.
    explicit RecordingAddressOpener(const TemporaryDirectory& directory);

    /// What the opener's next run recorded: "count\nargument\n…", once it has run.
    std::string nextRecord() const;

private:
    std::string _pipe;
};
