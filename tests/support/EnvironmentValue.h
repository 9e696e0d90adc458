#pragma once
// An environment variable set (or, with no value, removed) for the life of a scope, and then put
// back as it was.
#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace quillon {

class TEnvironmentValue {
public:
    TEnvironmentValue(const char* Name, const std::optional<QByteArray>& Value) : FName(Name) {
        if (qEnvironmentVariableIsSet(Name)) FOld = qgetenv(Name);
        Put(Value);
    }
    ~TEnvironmentValue() { Put(FOld); }
    TEnvironmentValue(const TEnvironmentValue&) = delete;
    TEnvironmentValue& operator=(const TEnvironmentValue&) = delete;

private:
    void Put(const std::optional<QByteArray>& Value) const {
        if (Value)
            qputenv(FName, *Value);
        else
            qunsetenv(FName);
    }

    const char* FName;
    std::optional<QByteArray> FOld; // none: it was not set
};

} // namespace quillon
