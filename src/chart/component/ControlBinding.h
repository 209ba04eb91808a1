// The seam through which an outside service binds a control's published properties by path (the
// OPC items of io/ attach here): the binding's data is a collection the control streams as its
// defined property "OPCItems", and the binding hears the values the control sends. The control owns
// what is attached; UI thread only.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace chart
{

class TcReader;
class TcVCLComponent;
class TcWriter;

// The control's defined property that holds the binding's data.
inline constexpr char ControlBindingData[] = "OPCItems";

class TcControlBinding
{
  public:
    virtual ~TcControlBinding() = default;
    // The binding's data as a collection (a list of objects, each a list of its properties); reading
    // replaces what is bound.
    virtual void ReadData(TcReader& Reader) = 0;
    virtual void WriteData(TcWriter& Writer) = 0;
    // Nothing is bound: nothing is written, and a binding that read nothing is not kept.
    virtual bool Empty() const = 0;
    // A property value the control changed itself; true when something took it.
    virtual bool OutputData(const QString& PropertyName, const QVariant& Value) = 0;
};

// Makes the binding a control's stream may bring; installed by the service (without one, the data
// is passed over when read).
using TcControlBindingMaker = std::function<std::unique_ptr<TcControlBinding>(TcVCLComponent& Control)>;
void SetControlBindingMaker(TcControlBindingMaker Maker);

} // namespace chart
