#pragma once
// The documents filed in one pass of the portal thread, counted by company,
// year and month (each level kept sorted by its key), and the notice about
// them as plain text and as HTML.

#include <QString>

#include <memory>
#include <vector>

class tevqPortalResultMonth {
 public:
  tevqPortalResultMonth(int month, int count) : month_(month), count_(count) {}
  int month() const { return month_; }
  void setMonth(int month) { month_ = month; }
  int count() const { return count_; }
  void setCount(int count) { count_ = count; }
  int addCount(int n) { return count_ += n; }

 private:
  int month_;
  int count_;
};

class tevqPortalResultYear {
 public:
  explicit tevqPortalResultYear(int year = 0) : year_(year) {}
  int year() const { return year_; }
  void setYear(int year) { year_ = year; }
  tevqPortalResultMonth *findMonth(int month) const;
  // Inserts at the sorted place; returns the new child.
  tevqPortalResultMonth *insertMonth(int month, int count);
  const std::vector<std::unique_ptr<tevqPortalResultMonth>> &months() const { return months_; }

 private:
  int year_;
  std::vector<std::unique_ptr<tevqPortalResultMonth>> months_;
};

class tevqPortalResultFkn {
 public:
  explicit tevqPortalResultFkn(int fkn = 0) : fkn_(fkn) {}
  int fkn() const { return fkn_; }
  void setFkn(int fkn) { fkn_ = fkn; }
  tevqPortalResultYear *findYear(int year) const;
  tevqPortalResultYear *insertYear(int year);
  const std::vector<std::unique_ptr<tevqPortalResultYear>> &years() const { return years_; }

 private:
  int fkn_;
  std::vector<std::unique_ptr<tevqPortalResultYear>> years_;
};

class tevqPortalResult {
 public:
  tevqPortalResult() = default;
  tevqPortalResultFkn *findFkn(int fkn) const;
  // Counts n documents for the company's month.
  void add(int fkn, int year, int month, int n);
  bool hasCompanies() const { return !companies_.empty(); }
  const std::vector<std::unique_ptr<tevqPortalResultFkn>> &companies() const { return companies_; }

  // "Neue Portaldokumente heruntergeladen für FKN ..." with one line per month.
  QString text() const;
  QString html() const;
  // The month with a leading "0" from 0 to 9.
  static QString monthText(int month);

 private:
  std::vector<std::unique_ptr<tevqPortalResultFkn>> companies_;
};
