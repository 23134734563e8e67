#pragma once
// What is wrong with a typed date or time, in plain German for the clerk.

#include <QString>

struct tev_time_fault;

// The fault of the parser in words ("Den 31. Februar 2025 gibt es nicht:
// der Februar 2025 hat 28 Tage."). *form (may be null) is set when the text
// lacks the form of its field (an empty part, a character that is no digit,
// two points in a row) and cleared when it names a day or a time no calendar
// or clock has. Empty for a fault the parser gives no reason for.
QString tevq_date_fault_text(const tev_time_fault &fault, bool *form);
// The text of two points in a row, which no date field takes.
QString tevq_date_two_points_text();
