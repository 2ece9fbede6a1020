#pragma once
// An array of serial controls as a form holds them: element 0 exists from the start, further
// elements are loaded when first asked for. Each element's serial event is reported with the
// element's index.

#include <QObject>
#include <map>
#include <memory>

#include "platform/comm_port.h"

namespace Platform {

class CommPortArray : public QObject {
    Q_OBJECT
public:
    explicit CommPortArray(QObject* parent = nullptr);
    ~CommPortArray() override;

    // The element of that index, loaded first when it does not exist yet.
    CommPort* Element(int index);
    bool IsLoaded(int index) const { return m_elements.count(index) > 0; }
    // Closes every open element (the end of the run).
    void CloseAll();

signals:
    void OnComm(int index);

private:
    std::map<int, std::unique_ptr<CommPort>> m_elements;
};

}  // namespace Platform
