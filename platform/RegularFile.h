// Opening a file of the data folder only when it is a regular file: a named pipe in its place
// would block the open (or the first read) until some other program came along, a link would
// send the game's writes somewhere else, and a device or folder is nothing the game wrote.
#pragma once
#include <sys/types.h>

#include <string>

namespace RegularFile {
// Opens `path` with `flags` (O_CREAT makes it with mode 0644) without following a final link
// and without waiting on a pipe, and gives back the descriptor only when it is a regular file,
// with O_NONBLOCK cleared again. O_TRUNC is applied only once the file is known to be regular.
// -1 with `why` ("it is a named pipe", "Permission denied", ...) otherwise; errno then holds the
// system's error, or 0 when the file was refused for what it is.
int Open(const std::string& path, int flags, std::string& why);
// Empty for a regular file, else what stands there instead ("a named pipe", "a folder", ...).
std::string KindOf(mode_t mode);
}  // namespace RegularFile
