#pragma once
// German date and time parsing against a small format language, time
// formatting and the monotonic clock of the profiler.

#include <cstdint>
#include <ctime>

// Parses text against format: "%d" day, "%m" month, "%Y" year, "%y" two-digit
// year, "%H" hour, "%M" minute, "%S" second (empty gives 0); any other format
// character is a separator that matches zero or more of itself. A field is read
// up to the separator that follows its token in the format (at most 16
// characters), otherwise by width (4 for %Y, 2 for the others). Two-digit
// years below the pivot are 20xx, the others 19xx.
//
// 0 on success: *result (when given) holds the local time and normalised
// (when given) the text rewritten from the fields. 1 on failure with the German
// message for the user in message (when given, cut to its size).
int tev_str2time_ex(const char *text, const char *format, char *normalised, int normalised_size,
                    char *message, int message_size, time_t *result, int pivot);
// Why a text is no date or time of its format, for a message in plain words.
enum {
  TEV_TIME_FAULT_NONE = 0,
  TEV_TIME_FAULT_EMPTY = 1,        // the field of token is empty
  TEV_TIME_FAULT_CHARS = 2,        // the field holds other characters than digits
  TEV_TIME_FAULT_RANGE = 3,        // no calendar or clock has it (day 00, month 13, year 0000)
  TEV_TIME_FAULT_NO_SUCH_DAY = 4,  // day, month and year are no day of the calendar
  TEV_TIME_FAULT_OTHER = 5,        // the format itself
};
struct tev_time_fault {
  int kind;
  char token;      // the field's token ('d', 'm', 'Y', 'y', 'H', 'M', 'S')
  char field[17];  // its text as read
  int day, month, year, days;  // TEV_TIME_FAULT_NO_SUCH_DAY: the date and its month's days
};
// Parses as tev_str2time_ex (no result time) and gives the fault (when
// given; all 0 when the text fits). Returns the parser's result.
int tev_str2time_fault(const char *text, const char *format, int pivot, tev_time_fault *fault);
// tev_str2time_ex with pivot 70.
int tev_str2time(const char *text, const char *format, char *normalised, int normalised_size,
                 char *message, int message_size, time_t *result);
// Parses, then stores the local calendar fields (year with four digits, month
// 1-12, day) in the non-null pointers. Returns the parser's result.
int tev_str2ymd_ex(const char *text, const char *format, char *normalised, int size,
                   char *message, int message_size, time_t *result, int pivot, int *year,
                   int *month, int *day);
int tev_str2ymd(const char *text, const char *format, char *normalised, int size, char *message,
                int message_size, time_t *result, int *year, int *month, int *day);

// A date parsed from "dd.mm.yyyy".
struct tev_date {
  int year;
  int month;
  int day;
  int result;  // the parser's result, 0 for a valid date
};
// Parses "%d.%m.%Y" into date; returns date->result, -1 for a null argument.
int tev_str2date(const char *text, tev_date *date);

// Formatted local time / UTC time; one per-thread buffer of 256 bytes shared by
// both functions.
const char *tev_time_strftime(const char *format, time_t t);
const char *tev_time_strftime_utc(const char *format, time_t t);
// The current local time formatted; empty when the clock fails.
const char *tev_time_now_str(const char *format);
// Local midnight of the local calendar day of t (-1: now).
time_t tev_time_trunc_day(time_t t);

// The calendar day the program takes as today (the local date of the clock,
// or the day set with tev_today_set); each pointer may be null.
void tev_today(int *year, int *month, int *day);
// Makes tev_today answer that day in every thread (a test dates the program
// so); year 0 gives the clock back.
void tev_today_set(int year, int month, int day);

// Seconds and microseconds of a monotonic clock (time since system start).
struct tev_timeval {
  int32_t tv_sec;
  int32_t tv_usec;
};
// 0, or -1 for a null pointer or a failing clock.
int tev_gettimeofday(tev_timeval *tv);
