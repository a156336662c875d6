#include "Faults.h"

TFaultInfo FileFault(bool notRegular, const std::string& reason)
{
    TFaultInfo fault;
    fault.Code = notRegular ? TFault::NotRegularFile : TFault::System;
    fault.Detail = notRegular ? std::string() : reason;
    return fault;
}
