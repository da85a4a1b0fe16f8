/*
 * Defining the constructor outside the header makes a caller import it.
 */
#include "widgets/dummy.h"

CDummy::CDummy()
    : m_value(0)
{
}
