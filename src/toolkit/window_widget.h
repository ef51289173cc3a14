// The Qt window behind a toolkit window (internal).
#pragma once

#include <QMainWindow>
#include <memory>

namespace toolkit::detail {

struct WindowEntry;

class WindowWidget : public QMainWindow {
public:
    explicit WindowWidget(std::shared_ptr<WindowEntry> entry);
    ~WindowWidget() override;

    // Lets the next close through without asking (Release closes this way).
    void closeForRelease();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<WindowEntry> entry_;  // kept alive until the widget is deleted
    bool releasing_ = false;
};

}  // namespace toolkit::detail
