#pragma once
// Keeps an exception from leaving a step of the application: a run must always reach
// its exit sequence, which writes the final "message.log".
#include <functional>
#include <optional>

// Runs step and returns its result; an exception that escapes it (CPkException* or a
// standard exception) is logged as "Ausnahme <where>: <message>" and gives nullopt.
std::optional<bool> RunGuarded(const char* where, const std::function<bool()>& step);
