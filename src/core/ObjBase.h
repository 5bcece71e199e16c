/*
 * Declares the library's exception types. Each one is a class derived from Exception whose only
 * constructor passes a fixed text, so throwing sites carry no details of their own.
 */
#pragma once
// Exceptions of the container and streaming library, each with its fixed message.

#include "SysUtils.h"

// Expands to a class with just a default constructor; the message is a compile-time QStringLiteral
// and cannot be changed when the exception is thrown.
#define RUV_FIXED_EXCEPTION(Name, Text)                                  \
    class Name : public Exception {                                      \
    public:                                                              \
        Name() : Exception(QStringLiteral(Text)) {}                      \
    };

RUV_FIXED_EXCEPTION(EInvalidObjectType, "Invalid object type in TContainer")
RUV_FIXED_EXCEPTION(EContainerIsEmpty, "TContainer is empty")
RUV_FIXED_EXCEPTION(EContainerIsFull, "TContainer is full")
RUV_FIXED_EXCEPTION(EInvalidIndex, "Invalid index in TContainer")
RUV_FIXED_EXCEPTION(ENewArraySizeTooSmall, "TArray new size is too small")
RUV_FIXED_EXCEPTION(EArrayNotSorted, "TArray is not sorted")
RUV_FIXED_EXCEPTION(EInvalidOccurrenceSought, "Invalid occurrence sought in TContainer")
RUV_FIXED_EXCEPTION(EInvalidArrayCapacity, "Invalid array capacity in TArray")
RUV_FIXED_EXCEPTION(EClassNotRegistered, "Class not registered")
RUV_FIXED_EXCEPTION(ECompareFuncNotRegistered, "Compare function not registered")
RUV_FIXED_EXCEPTION(EClassVersionNotRegistered, "Class version not registered")
RUV_FIXED_EXCEPTION(EDuplicateCompareFunc, "Duplicate compare function")
RUV_FIXED_EXCEPTION(EDuplicateRegisteredClass, "Duplicate registered class")
