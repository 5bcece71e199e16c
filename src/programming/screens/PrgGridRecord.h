#pragma once
// How a program grid names the record of its current row where it asks the
// user about it: the values of its key and its name ("Code 41 MEAT"), so a
// question says which record it will act on.
//
//   Ui().MessageDlg(DeleteRecordPrompt(GridRecordName(table)), ...);
//   // "Delete Current Record?\nCode 41 MEAT"

#include "TableCursor.h"

#include <QString>

// The current row's key fields with their values ("Number 3"; the first
// field for a table without a primary index), then the first text field
// outside the key when it holds a text.
QString GridRecordName(TableCursor& row);

// The grid's question before a row is deleted, naming the record.
QString DeleteRecordPrompt(const QString& record);
