// SPDX-License-Identifier: MIT
#pragma once
// The exception classes that handlers may raise; every one ends in the
// application's error box except EAbort, which is silent.
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EAbort : public Exception {
public:
    using Exception::Exception;
};
