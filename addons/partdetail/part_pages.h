/*
 * Offers the table of pages from which the part detail form is built.
 */
#pragma once

#include "addons/common/panel/detail_form.h"

DetailLayout partDetailLayout();
