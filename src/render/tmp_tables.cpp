// Token tables of Turbo Macro Pro saved sources, worked out from real saved files.
#include "render/tmp_tables.h"

namespace varnello::render {

const TmpToken TmpPseudoOps[11] = {
    {0x02, ".text"}, {0x03, ".byte"},  {0x04, ".word"},  {0x05, "="},
    {0x06, "*="},    {0x0B, ".endif"}, {0x0C, ".block"}, {0x0D, ".bend"},
    {0x18, ".ifpl"}, {0x19, ".ifmi"},  {0x1D, ".null"},
};

// 0x44 and 0x45 take the high and the low byte; 0x46 forces a 16-bit address.
const TmpToken TmpOperators[10] = {
    {0x40, "+"}, {0x41, "-"}, {0x42, "*"}, {0x43, "/"}, {0x44, ">"},
    {0x45, "<"}, {0x46, "!"}, {0x47, "&"}, {0x4A, "("}, {0x53, ")"},
};

const TmpExtraOpcode TmpExtraOpcodes[6] = {
    {0xA3, "lax", AddressMode::IndirectX}, {0xA7, "lax", AddressMode::ZeroPage},
    {0xAF, "lax", AddressMode::Absolute},  {0xB3, "lax", AddressMode::IndirectY},
    {0xB7, "lax", AddressMode::ZeroPageY}, {0xBF, "lax", AddressMode::AbsoluteY},
};

const TmpToken PetsciiControlNames[38] = {
    {0x05, "wht"},          {0x0D, "return"}, {0x0E, "lower"}, {0x11, "down"}, {0x12, "rvon"},
    {0x13, "home"},         {0x14, "del"},    {0x1C, "red"},   {0x1D, "rght"}, {0x1E, "grn"},
    {0x1F, "blu"},          {0x81, "orng"},   {0x85, "f1"},    {0x86, "f3"},   {0x87, "f5"},
    {0x88, "f7"},           {0x89, "f2"},     {0x8A, "f4"},    {0x8B, "f6"},   {0x8C, "f8"},
    {0x8D, "shift return"}, {0x8E, "upper"},  {0x90, "blk"},   {0x91, "up"},   {0x92, "rvof"},
    {0x93, "clr"},          {0x94, "inst"},   {0x95, "brn"},   {0x96, "lred"}, {0x97, "gry1"},
    {0x98, "gry2"},         {0x99, "lgrn"},   {0x9A, "lblu"},  {0x9B, "gry3"}, {0x9C, "pur"},
    {0x9D, "left"},         {0x9E, "yel"},    {0x9F, "cyn"},
};

}  // namespace varnello::render
