// Messages for a window of another process of a served device. The device hands them to the
// process that owns the window, on its channel; these are the requests `cectl post` and
// `cectl send` make, asked here by a handset process. Only plain numbers travel
// (pointer_messages.h lists the messages that cannot).
#pragma once

#include <cstdint>
#include <optional>

namespace ce::device::transport {

class Client;

// The client of the served device this process runs on; null when its device is its own.
Client* served_client();

// Queues the message for the window; false when no live process has that window.
bool post_to_window(Client& client, uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam);

// Blocks until the window's process has handled the message and returns the result. Nothing
// when no live process has that window, or when its process ended (or gave no answer in the
// device's time limit) before it answered.
std::optional<int64_t> send_to_window(Client& client, uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam);

}  // namespace ce::device::transport
