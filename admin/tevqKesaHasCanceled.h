#pragma once
// Base of the backup and restore workers: a thread whose body asks, between
// files, whether the user wants it to stop.

#include <QThread>

class tevqKesaHasCanceled : public QThread {
 public:
  ~tevqKesaHasCanceled() override;
  // Whether the user asked to stop (read from either thread).
  virtual bool hasCanceled() = 0;

 protected:
  void run() override = 0;
};
