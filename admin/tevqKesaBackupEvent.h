#pragma once
// The event a backup or restore worker posts to its dialog: 1001 the run is
// over (payload null for success, else the failure code), 1002 progress (a
// total of 0 or more, or a negative step), 1003 a new status line. The event
// owns its payload.

#include <string>

#include <QEvent>

class QObject;

class tevqKesaBackupEvent : public QEvent {
 public:
  enum Kind { Finished = 1001, Progress = 1002, Status = 1003 };

  // data: a heap int for 1001 and 1002 (or null), a heap std::string for 1003.
  tevqKesaBackupEvent(int type, void *data);
  ~tevqKesaBackupEvent() override;
  void *data() const { return data_; }

  // The int payload (0 when there is none).
  int value() const { return data_ ? *static_cast<int *>(data_) : 0; }
  // The text payload (empty when there is none).
  std::string text() const;

  // Posts one event to receiver (ignored without one).
  static void postFinished(QObject *receiver, int code);  // 0: success
  static void postProgress(QObject *receiver, int value);
  static void postStatus(QObject *receiver, const std::string &text);

 private:
  void *data_;  // owned
};
