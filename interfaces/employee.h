// An office adviser as the game lends it to the scenes library (IGameServer::getEmployee). The
// operations keep this slot order; the library reads an advice only for its text.
#pragma once
#include <cstdint>
#include <string>

// The part of one advice that crosses to the scenes library: the answer the adviser offers.
struct AdviceEntry {
    std::string text;
};

class Employee {
public:
    virtual void setWorkMode(int32_t mode) = 0;                     // 0
    virtual int32_t value() const = 0;                               // 1: the face index
    virtual int32_t workMode() const = 0;                            // 2
    virtual int32_t salary() const = 0;                              // 3
    virtual const std::string& description() const = 0;             // 4
    virtual const std::string& greeting() const = 0;                // 5
    virtual std::string problemText() = 0;                           // 6
    virtual bool adviceCheck(int32_t index) = 0;                     // 7
    virtual const AdviceEntry* adviceItem(int32_t index) const = 0; // 8
    virtual ~Employee() = default;                                   // 9
    virtual void adviceAction(int32_t index) = 0;                    // 10
    virtual void reserved() {}                                       // 11

protected:
    Employee() = default;
};
