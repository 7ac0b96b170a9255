// The per-disk fields of a calculation, each declared once. An entry X(type, Name) stands for the
// host array CSolverArrays::Name, its view CHostDiskArrays::Name (and CHostDiskUpdate::Name when the
// update reads it back) and the kernel array CKernelArrays::d_Name. The declarations, allocation,
// release, size checks and host <-> kernel copies all walk these lists, so a new per-disk value is
// one entry here, the line that fills it from the task record, and the kernel that reads it.
// The field lists are laid out by hand, a few fields a line.
// clang-format off
#pragma once

// Disk state the kernels change: uploaded at the start and read back after every update.
#define VOREX_DISK_MOTION_FIELDS(X)                                                                   \
    X(double, DiskX) X(double, DiskY) X(double, DiskRadius) X(double, DiskVelocityX) X(double, DiskVelocityY) \
        X(double, DiskAngularVelocity) X(double, DiskJointNormalX) X(double, DiskJointNormalY)

// Material and constant terms: uploaded once.
#define VOREX_DISK_PROPERTY_FIELDS(X)                                                                 \
    X(double, DiskMass) X(double, DiskYoungModulus) X(double, DiskFrictionalCoefficient)              \
        X(double, DiskVelocityReductionIndex) X(double, DiskAntiRollingCoefficient) X(double, DiskCohesion) \
            X(double, DiskJointWidth) X(double, DiskJointFrictionFactor) X(double, DiskJointYoungModulus) \
                X(double, DiskMassTerm) X(double, DiskInertiaTerm) X(int32_t, DiskJointSide)

// Every per-disk field the host uploads at the start, in the order of CHostDiskArrays.
#define VOREX_DISK_UPLOAD_FIELDS(X)                                                                   \
    VOREX_DISK_MOTION_FIELDS(X) X(int64_t, DiskListedCellIndex) X(int64_t, DiskCellIndex)            \
        VOREX_DISK_PROPERTY_FIELDS(X)

// The per-disk fields the host reads back after an update, in the order of CHostDiskUpdate.
#define VOREX_DISK_READBACK_FIELDS(X) VOREX_DISK_MOTION_FIELDS(X) X(int64_t, DiskCellIndex)

// Bond slots (B each) and the per-disk bond lists (N each), uploaded at the start; the bond state
// the update changes is read back.
#define VOREX_BOND_SLOT_UPLOAD_FIELDS(X)                                                              \
    X(double, BondLength) X(double, BondNormalStiffness) X(double, BondShearStiffness)                \
        X(double, BondTensileLimit) X(double, BondFrictionAngle) X(double, BondCohesionForce)         \
            X(double, BondDamping) X(double, BondShearDeformation) X(double, BondNormalDeformation1)   \
                X(double, BondNormalDeformation2) X(int32_t, BondOtherDisk) X(int32_t, BondType)      \
                    X(int32_t, BondState)
#define VOREX_BOND_SLOT_READBACK_FIELDS(X)                                                            \
    X(double, BondLength) X(double, BondShearDeformation) X(double, BondNormalDeformation1)           \
        X(double, BondNormalDeformation2) X(int32_t, BondOtherDisk)
#define VOREX_BOND_LIST_FIELDS(X) X(int32_t, DiskBondStart) X(int32_t, DiskBondCount)

// Disk-disk contact slots (K each), uploaded at the start: X(type, Name) as above; the contact
// state the update changes is read back (VOREX_CONTACT_SLOT_READBACK_FIELDS).
#define VOREX_CONTACT_SLOT_UPLOAD_FIELDS(X)                                                           \
    X(double, ContactReferenceDistance) X(double, ContactShearDisplacement) X(double, ContactNormalStiffness) \
        X(double, ContactShearStiffness) X(double, ContactFriction) X(double, ContactDamping)           \
            X(double, ContactSlideDirectionX) X(double, ContactSlideDirectionY)                         \
                X(double, ContactRollingResistance) X(double, ContactRollingStiffness)                  \
                    X(double, ContactRelativeRotation) X(double, ContactCohesion)                       \
                        X(double, ContactMinNormalForce) X(int32_t, ContactOtherDisk) X(int32_t, ContactState) \
                            X(int32_t, ContactJointType) X(int32_t, ContactRollingMode)

#define VOREX_CONTACT_SLOT_READBACK_FIELDS(X)                                                         \
    X(double, ContactReferenceDistance) X(double, ContactShearDisplacement) X(double, ContactSlideDirectionX) \
        X(double, ContactSlideDirectionY) X(double, ContactRelativeRotation) X(double, ContactMinNormalForce) \
            X(int32_t, ContactOtherDisk) X(int32_t, ContactState) X(int32_t, ContactJointType)          \
                X(int32_t, ContactRollingMode)

// Per-disk contact lists (N each): uploaded, and the first two read back.
#define VOREX_CONTACT_LIST_UPLOAD_FIELDS(X)                                                           \
    X(int32_t, DiskContactStart) X(int32_t, DiskContactCount) X(int32_t, DiskContactCountSaved)        \
        X(int32_t, DiskContactCapacity)
#define VOREX_CONTACT_LIST_READBACK_FIELDS(X) X(int32_t, DiskContactStart) X(int32_t, DiskContactCount)

// Micro-crack slots (Q each), uploaded at the start and read back with the results, and the
// per-disk crack lists (N each; their counts read back). X(type, Name): host array
// CSolverArrays::Name, kernel array d_Name.
#define VOREX_CRACK_SLOT_FIELDS(X)                                                                    \
    X(double, CrackX1) X(double, CrackY1) X(double, CrackX2) X(double, CrackY2) X(int32_t, CrackType)
#define VOREX_CRACK_LIST_FIELDS(X) X(int32_t, DiskCrackStart) X(int32_t, DiskCrackCount)
#define VOREX_CRACK_LIST_READBACK_FIELDS(X) X(int32_t, DiskCrackCount)

// The nine per-disk equation terms, the symmetric 3x3 block and the load: each row (Host, Kernel)
// stands for the host array CSolverArrays::DiskTerm<Host> and the kernel arrays d_Base<Kernel> (the
// constant terms), d_Step<Kernel> (this step's host terms) and d_<Kernel> (the assembled system).
// VOREX_EQUATION_TERM_ROWS(F, X) calls F(X, Host, Kernel) per row; VOREX_EQUATION_TERMS(X) calls
// X(Host, Kernel).
#define VOREX_EQUATION_TERM_ROWS(F, X)                                                                \
    F(X, UU, DiagUU) F(X, UV, DiagUV) F(X, UR, DiagUR) F(X, VV, DiagVV) F(X, VR, DiagVR) F(X, RR, DiagRR) \
        F(X, LoadU, LoadU) F(X, LoadV, LoadV) F(X, LoadR, LoadR)
#define VOREX_TERM_ROW(X, Host, Kernel) X(Host, Kernel)
#define VOREX_EQUATION_TERMS(X) VOREX_EQUATION_TERM_ROWS(VOREX_TERM_ROW, X)
// The kernel's three arrays of a row, as X(double, name) entries of VOREX_KERNEL_DISK_ARRAYS.
#define VOREX_TERM_ASSEMBLED_ARRAY(X, Host, Kernel) X(double, d_##Kernel)
#define VOREX_TERM_BASE_ARRAY(X, Host, Kernel) X(double, d_Base##Kernel)
#define VOREX_TERM_STEP_ARRAY(X, Host, Kernel) X(double, d_Step##Kernel)

// Rock bolts, uploaded once they are prepared: per bolt (A each), per segment (G each; the segment
// state the kernels change is read back) and per segment group (L each). X(type, Name): host array
// CSolverArrays::Name (the group links come from the preparation), kernel array d_Name.
#define VOREX_BOLT_FIELDS(X) X(int32_t, BoltSegmentBegin) X(int32_t, BoltSegmentEnd)
#define VOREX_BOLT_SEGMENT_FIELDS(X)                                                                  \
    X(double, BoltSegmentLength) X(double, BoltSegmentInitialLength) X(double, BoltSegmentForce)      \
        X(double, BoltSegmentStiffness) X(double, BoltSegmentEnd1X) X(double, BoltSegmentEnd1Y)       \
            X(double, BoltSegmentEnd2X) X(double, BoltSegmentEnd2Y) X(double, BoltSegmentPiece1X)     \
                X(double, BoltSegmentPiece1Y) X(double, BoltSegmentPiece2X) X(double, BoltSegmentPiece2Y) \
                    X(double, BoltTotalInitialLength) X(double, BoltSegmentYieldLength)               \
                        X(double, BoltSegmentBreakLength) X(double, BoltSegmentElasticStiffness)      \
                            X(double, BoltSegmentPlasticStiffness) X(double, BoltSegmentDamping)      \
                                X(int32_t, BoltSegmentDisk1) X(int32_t, BoltSegmentDisk2)             \
                                    X(int32_t, BoltSegmentState) X(int32_t, BoltSegmentAnchorMode)    \
                                        X(int32_t, BoltSegmentList)
#define VOREX_BOLT_SEGMENT_READBACK_FIELDS(X)                                                         \
    X(int32_t, BoltSegmentState) X(double, BoltSegmentForce) X(double, BoltSegmentEnd1X)              \
        X(double, BoltSegmentEnd1Y) X(double, BoltSegmentEnd2X) X(double, BoltSegmentEnd2Y)           \
            X(double, BoltSegmentPiece1X) X(double, BoltSegmentPiece1Y) X(double, BoltSegmentPiece2X) \
                X(double, BoltSegmentPiece2Y)
#define VOREX_BOLT_LINK_FIELDS(X) X(int32_t, BoltLinkStart) X(int32_t, BoltLinkEnd)

// Disk-line contact entries (L each, exactly d_LineContactCount long in the kernels): the disk of
// each entry, then the values per entry, kept by the time-step sequence as Name and by the kernels
// as d_Name. The stiffness and load terms are what one open-close pass changes of the entry disk's
// block and loads: the closing spring and load kn·(start overlap)·n of a contact that closes from a
// gap, and the shear spring or friction of a contact that turns locked or sliding. The displacement
// is the disk's trial solution (x, y, rotation).
#define VOREX_LINE_CONTACT_VALUE_FIELDS(X)                                                            \
    X(double, LineContactStiffnessUU) X(double, LineContactStiffnessUV) X(double, LineContactStiffnessVV) \
        X(double, LineContactLoadU) X(double, LineContactLoadV) X(double, LineContactDisplacementX)   \
            X(double, LineContactDisplacementY) X(double, LineContactStiffnessUR)                     \
                X(double, LineContactStiffnessVR) X(double, LineContactStiffnessRR)                   \
                    X(double, LineContactLoadR) X(double, LineContactDisplacementR)

// Per-disk arrays only the kernels hold (list heads, the equation system, the solve's vectors).
#define VOREX_KERNEL_DISK_ARRAYS(X)                                                                   \
    X(int32_t, d_DiskBondStart) X(int32_t, d_DiskBondCount)                                          \
    X(int32_t, d_DiskContactStart) X(int32_t, d_DiskContactCount) X(int32_t, d_DiskContactCapacity)  \
    X(int32_t, d_DiskContactCountSaved) X(int32_t, d_DiskContactOldStart)                            \
    X(int32_t, d_DiskPairStart) X(int32_t, d_DiskPairCount) X(int32_t, d_DiskPairCapacity)           \
    X(int32_t, d_DiskMirrorStart) X(int32_t, d_DiskMirrorCount) X(int32_t, d_DiskMirrorCapacity)     \
    X(int32_t, d_DiskCrackStart) X(int32_t, d_DiskCrackCount)                                        \
    VOREX_EQUATION_TERM_ROWS(VOREX_TERM_ASSEMBLED_ARRAY, X)                                          \
    VOREX_EQUATION_TERM_ROWS(VOREX_TERM_BASE_ARRAY, X)                                               \
    VOREX_EQUATION_TERM_ROWS(VOREX_TERM_STEP_ARRAY, X)                                               \
    X(double, d_DiskDisplacementX) X(double, d_DiskDisplacementY) X(double, d_DiskRotation)          \
    X(double, d_DiskAccumulatedX) X(double, d_DiskAccumulatedY) X(double, d_DiskJointTurn)          \
    X(int32_t, d_DiskFirstFaceSide) X(int32_t, d_DiskSecondFaceSide) X(double, d_DiskSecondFaceNormalX) \
    X(double, d_DiskSecondFaceNormalY) X(double, d_DiskSecondFaceOffset)                              \
    X(double, d_DiskSecondFaceFriction) X(double, d_DiskSecondFaceModulus)                            \
    X(int32_t, d_DiskFacesOnJointPlane)                                                               \
    X(double, d_DiskMarkedX) X(double, d_DiskMarkedY)
