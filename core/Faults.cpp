/*
 * Turns a failed file access into a fault and reads its system reason back.
 */
#include "Faults.h"

const std::string& TFaultInfo::Reason() const
{
    // Static, so the returned reference outlives the call.
    static const std::string none;
    const faults::System* system = As<faults::System>();
    return system ? system->Reason : none;
}

TFaultInfo FileFault(bool notRegular, const std::string& reason)
{
    if (notRegular)
        return TFaultInfo(faults::NotRegularFile{});
    return TFaultInfo(faults::System{reason});
}
