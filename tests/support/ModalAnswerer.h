// Answers the modal windows that a test's code under test opens, in order:
// a repeating timer looks for QApplication::activeModalWidget() and hands
// each new one to the next queued handler.
//
//   ModalAnswerer answers;
//   answers.Then([](QWidget* box) { /* inspect, then close */ });
//   window.BtnExecClick();          // returns after the box is answered
//   QVERIFY(answers.AllAnswered());
#pragma once

#include <deque>
#include <functional>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace test_support {

class ModalAnswerer {
 public:
  using Handler = std::function<void(QWidget*)>;

  ModalAnswerer() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

  ModalAnswerer& Then(Handler handler) {
    handlers_.push_back(std::move(handler));
    return *this;
  }

  bool AllAnswered() const { return handlers_.empty(); }
  int Answered() const { return answered_; }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || handlers_.empty() || modal->property("answered").toBool()) return;
    modal->setProperty("answered", true);
    // A dialog kept for later showings is new again once it has closed.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      QObject::connect(
          dialog, &QDialog::finished, dialog, [dialog] { dialog->setProperty("answered", false); },
          Qt::SingleShotConnection);
    Handler handler = std::move(handlers_.front());
    handlers_.pop_front();
    ++answered_;
    handler(modal);
  }

  QTimer timer_;
  std::deque<Handler> handlers_;
  int answered_ = 0;
};

// Presses a key on a modal window the way a user would.
inline void PressKey(QWidget* window, Qt::Key key) {
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QTest::keyClick(target, key);
}

}  // namespace test_support
