#pragma once
// A program maintenance screen with a check of its own, for tests of the
// screens' check rules: "Name" must not be empty.

#include "TableCursor.h"
#include "UiServices.h"

#include <QString>

template <class Base> class NameChecked : public Base {
public:
    using Base::Base;
    bool Validate() override
    {
        if (this->Table().FieldByName("Name").AsString().isEmpty()) {
            Ui().ShowMessage(QStringLiteral("Name required"));
            return false;
        }
        return true;
    }
};
