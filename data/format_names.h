#pragma once
// "Formatar Nomes": the corporate and trade names of every supplier in the register's name form,
// each supplier validated, stored and written to the database in turn.
#include <cstddef>
#include <exception>
#include <functional>

namespace quivanel::data {

// How far the batch has come: suppliers stored so far, of how many.
using BatchProgress = std::function<void(std::size_t done, std::size_t total)>;
// The batch stopped on `error`: the window shows it (nothing, for ds::SilentRefusal, whose box
// the validation has shown already).
using BatchRefused = std::function<void(const std::exception& error)>;

}  // namespace quivanel::data
