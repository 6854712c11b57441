// Results for content and input errors: a value, or a message that names the file, the object or
// the flag. Programming errors assert instead.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : data_(std::move(value)) {}
    Result(Error error) : data_(std::move(error)) {}
    bool Ok() const { return data_.index() == 0; }
    explicit operator bool() const { return Ok(); }
    T& Value() {
        assert(Ok());
        return std::get<0>(data_);
    }
    const T& Value() const {
        assert(Ok());
        return std::get<0>(data_);
    }
    const std::string& Message() const {
        assert(!Ok());
        return std::get<1>(data_).message;
    }

private:
    std::variant<T, Error> data_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}
    bool Ok() const { return !error_; }
    explicit operator bool() const { return Ok(); }
    const std::string& Message() const {
        assert(!Ok());
        return error_->message;
    }

private:
    std::optional<Error> error_;
};

} // namespace engine
