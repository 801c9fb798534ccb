#pragma once

#include <QtGlobal>
#include <utility>

#include "ui_kit/widgets/table/grid_row.h"

// A summary of rows in order, for equality only: 0 for no rows; the "_id" cells when the first
// row has one (a row without it counts as an empty id), else every (field, value) pair.
quint64 rowsSignature(const GridRows& rows, qsizetype count = -1);
// In one pass: the signature of the first `prefix` rows and that of all of them.
std::pair<quint64, quint64> rowsSignatures(const GridRows& rows, qsizetype prefix);
