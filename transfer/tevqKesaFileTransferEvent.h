#pragma once
// The events the plain-transfer worker posts to its front end: 1001 the
// transfer ended (payload: the error text of a failed transfer, or none),
// 1002 progress (done and total bytes), 1003 status (100 started, 101
// finished, 102 aborted, 103 timed out). The event owns its payload.

#include <QEvent>
#include <QString>

class tevqKesaFileTransferEvent : public QEvent {
 public:
  static constexpr int Finished = 1001;
  static constexpr int Progress = 1002;
  static constexpr int Status = 1003;
  enum { StatusStarted = 100, StatusFinished = 101, StatusAborted = 102, StatusTimedOut = 103 };

  // 1001 with an error text (null: success).
  static tevqKesaFileTransferEvent *finished(const char *errorText);
  static tevqKesaFileTransferEvent *progress(int done, int total);
  static tevqKesaFileTransferEvent *status(int status);

  int kind() const { return static_cast<int>(type()); }
  bool hasText() const { return hasText_; }
  const QString &text() const { return text_; }
  int done() const { return a_; }
  int total() const { return b_; }
  int statusCode() const { return a_; }

 private:
  explicit tevqKesaFileTransferEvent(int type);
  bool hasText_ = false;
  QString text_;
  int a_ = 0, b_ = 0;
};
