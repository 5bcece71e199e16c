#pragma once
// The errors of the object database and its small routines.
//
// Every error of the layer is raised through RaiseOdbError: its message is
// the class name alone, or the class name, ".", a carriage return and a
// detail ("EOdbKeyViolation.\rMachineId").

#include "SysUtils.h"

#define RUV_ODB_EXCEPTION(Name)                                         \
    class Name : public Exception {                                     \
    public:                                                             \
        using Exception::Exception;                                     \
        static QString StaticName() { return QStringLiteral(#Name); }   \
    };

RUV_ODB_EXCEPTION(EOdbTransactionNotSupported)
RUV_ODB_EXCEPTION(EOdbFieldTypeNotSupported)
RUV_ODB_EXCEPTION(EOdbInvalidFieldType)
RUV_ODB_EXCEPTION(EOdbInvalidObjectFileHandle)
RUV_ODB_EXCEPTION(EOdbDatabaseNotOpened)
RUV_ODB_EXCEPTION(EOdbObjectFileNotPositioned)
RUV_ODB_EXCEPTION(EOdbFieldsNotComparable)
RUV_ODB_EXCEPTION(EOdbFieldDoesNotExist)   // detail: the field name
RUV_ODB_EXCEPTION(EOdbIndexDoesNotExist)   // detail: the index name
RUV_ODB_EXCEPTION(EOdbKeyViolation)        // detail: the index name

template <class E> [[noreturn]] void RaiseOdbError()
{
    throw E(E::StaticName());
}

template <class E> [[noreturn]] void RaiseOdbError(const QString& detail)
{
    throw E(E::StaticName() + QStringLiteral(".\r") + detail);
}

// The first n characters.
QString LeftStr(const QString& text, int n);
// "yyyymmdd" followed by "hhnnss": 14 digits that sort as the moments do.
QString DateTimeKey(TDateTime moment);
